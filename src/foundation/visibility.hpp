#pragma once

// Types that are thrown or converted across the package's shared objects keep
// default visibility, so that every binary sees one type for them.
#define ZUB_EXPORT __attribute__((visibility("default")))
