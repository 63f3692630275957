#pragma once

namespace zub
{

/// Base of a repository layer D: the layer it continues (its parent, null for
/// a root) and the first layer of its chain. The parent must outlive the
/// layer; a layer is never re-linked.
template<typename D>
class LayerLinks
{
public:
    const D* get_parent() const noexcept { return m_parent; }

    /// The parent's root, or this layer itself when it has no parent.
    const D* get_root() const noexcept { return m_root != nullptr ? m_root : static_cast<const D*>(this); }

protected:
    explicit LayerLinks(const D* parent) noexcept : m_parent(parent), m_root(parent != nullptr ? parent->get_root() : nullptr) {}
    ~LayerLinks() = default;

private:
    const D* m_parent;
    /// Null for a root: a layer under construction cannot name itself yet.
    const D* m_root;
};

}
