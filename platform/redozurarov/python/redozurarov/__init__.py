"""Serialization registries and diagnostics shared by native planning toolkits."""
