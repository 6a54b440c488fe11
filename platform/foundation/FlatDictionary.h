#pragma once
// A dictionary with text keys in key order: the storage of ns::Dictionary.
//
// It offers the ordered map's interface (lookup by any form of text, iteration in key order, insertion that
// keeps an existing entry, assignment, erasure, equality). Up to kFlatLimit entries are kept as one vector
// sorted by key, so that the small dictionaries most data is made of take one allocation in all and are
// searched in contiguous memory; a dictionary that grows past that moves its entries into a balanced tree,
// so that building one from many keys in any order stays O(n log n). What differs from a node-based map:
// inserting or erasing may move entries, so it invalidates every iterator, pointer and reference to them.
// An insertion may take its key or value from one of the dictionary's own entries.
// Like the standard containers: concurrent reads are safe, a write needs exclusive access.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ns {

template <class T>
class FlatDictionary {
public:
    using key_type = std::string;
    using mapped_type = T;
    using value_type = std::pair<std::string, T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = std::less<>;
    using reference = value_type&;
    using const_reference = const value_type&;

    static constexpr size_type kFlatLimit = 256;

private:
    struct KeyLess {
        using is_transparent = void;
        static std::string_view key(const value_type& entry) { return entry.first; }
        static std::string_view key(std::string_view text) { return text; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return key(a) < key(b);
        }
    };
    using Flat = std::vector<value_type>;
    using Tree = std::set<value_type, KeyLess>;

    // A position in either form: a pointer into the vector, or a node of the tree. The tree hands out its
    // entries as const because their keys order it; the mapped values may change through a mutable iterator.
    template <bool Const>
    class Position {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = FlatDictionary::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Position() = default;
        template <bool OtherConst>
            requires(Const && !OtherConst)
        Position(const Position<OtherConst>& other) : m_entry(other.m_entry), m_node(other.m_node), m_inTree(other.m_inTree)
        {
        }

        reference operator*() const { return m_inTree ? const_cast<reference>(*m_node) : *m_entry; }
        pointer operator->() const { return &**this; }
        Position& operator++()
        {
            if (m_inTree)
                ++m_node;
            else
                ++m_entry;
            return *this;
        }
        Position operator++(int)
        {
            Position before = *this;
            ++*this;
            return before;
        }
        Position& operator--()
        {
            if (m_inTree)
                --m_node;
            else
                --m_entry;
            return *this;
        }
        Position operator--(int)
        {
            Position before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Position& a, const Position& b)
        {
            return a.m_inTree ? a.m_node == b.m_node : a.m_entry == b.m_entry;
        }

    private:
        friend class FlatDictionary;
        template <bool>
        friend class Position;
        explicit Position(value_type* entry) : m_entry(entry) {}
        explicit Position(typename Tree::const_iterator node) : m_node(node), m_inTree(true) {}

        value_type* m_entry = nullptr;
        typename Tree::const_iterator m_node {};
        bool m_inTree = false;
    };

public:
    using iterator = Position<false>;
    using const_iterator = Position<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    FlatDictionary() = default;
    FlatDictionary(const FlatDictionary& other)
        : m_flat(other.m_flat), m_tree(other.m_tree ? std::make_unique<Tree>(*other.m_tree) : nullptr)
    {
    }
    FlatDictionary(FlatDictionary&&) noexcept = default;
    FlatDictionary& operator=(const FlatDictionary& other)
    {
        if (this != &other)
            *this = FlatDictionary(other);
        return *this;
    }
    FlatDictionary& operator=(FlatDictionary&&) noexcept = default;
    ~FlatDictionary() = default;

    // Of entries with the same key, the first one is kept.
    FlatDictionary(std::initializer_list<value_type> entries) : FlatDictionary(entries.begin(), entries.end()) {}
    template <std::input_iterator InputIterator>
    FlatDictionary(InputIterator first, InputIterator last) : m_flat(first, last)
    {
        std::stable_sort(m_flat.begin(), m_flat.end(), KeyLess {});
        m_flat.erase(std::unique(m_flat.begin(), m_flat.end(),
                         [](const value_type& a, const value_type& b) { return a.first == b.first; }),
            m_flat.end());
        if (m_flat.size() > kFlatLimit)
            moveIntoTree();
    }
    FlatDictionary& operator=(std::initializer_list<value_type> entries) { return *this = FlatDictionary(entries); }

    iterator begin() noexcept { return m_tree ? iterator(m_tree->begin()) : iterator(m_flat.data()); }
    iterator end() noexcept { return m_tree ? iterator(m_tree->end()) : iterator(m_flat.data() + m_flat.size()); }
    const_iterator begin() const noexcept { return const_cast<FlatDictionary&>(*this).begin(); }
    const_iterator end() const noexcept { return const_cast<FlatDictionary&>(*this).end(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    bool empty() const noexcept { return size() == 0; }
    size_type size() const noexcept { return m_tree ? m_tree->size() : m_flat.size(); }
    // Room for this many entries without another allocation, as long as the entries stay in the vector.
    void reserve(size_type count)
    {
        if (!m_tree)
            m_flat.reserve(std::min(count, kFlatLimit));
    }
    void clear() noexcept
    {
        m_flat.clear();
        m_tree.reset();
    }
    void swap(FlatDictionary& other) noexcept
    {
        m_flat.swap(other.m_flat);
        m_tree.swap(other.m_tree);
    }

    iterator lower_bound(std::string_view key)
    {
        if (m_tree)
            return iterator(m_tree->lower_bound(key));
        return toIterator(std::lower_bound(m_flat.begin(), m_flat.end(), key, KeyLess {}));
    }
    const_iterator lower_bound(std::string_view key) const { return const_cast<FlatDictionary&>(*this).lower_bound(key); }
    iterator upper_bound(std::string_view key)
    {
        iterator found = lower_bound(key);
        return found != end() && found->first == key ? ++found : found;
    }
    const_iterator upper_bound(std::string_view key) const { return const_cast<FlatDictionary&>(*this).upper_bound(key); }
    std::pair<iterator, iterator> equal_range(std::string_view key) { return { lower_bound(key), upper_bound(key) }; }
    std::pair<const_iterator, const_iterator> equal_range(std::string_view key) const
    {
        return { lower_bound(key), upper_bound(key) };
    }
    iterator find(std::string_view key)
    {
        const iterator found = lower_bound(key);
        return found != end() && found->first == key ? found : end();
    }
    const_iterator find(std::string_view key) const { return const_cast<FlatDictionary&>(*this).find(key); }
    bool contains(std::string_view key) const { return find(key) != end(); }
    size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }

    T& at(std::string_view key)
    {
        const iterator found = find(key);
        if (found == end())
            throw std::out_of_range("FlatDictionary::at: no such key");
        return found->second;
    }
    const T& at(std::string_view key) const { return const_cast<FlatDictionary&>(*this).at(key); }

    // The entry of the key, inserted with a default value when absent.
    template <std::convertible_to<std::string_view> K>
    T& operator[](K&& key)
    {
        return try_emplace(std::forward<K>(key)).first->second;
    }

    // Inserts when the key is absent; the arguments are left untouched when it is present.
    template <std::convertible_to<std::string_view> K, class... Args>
    std::pair<iterator, bool> try_emplace(K&& key, Args&&... args)
    {
        const std::string_view view(key);
        const iterator at = lower_bound(view);
        if (at != end() && at->first == view)
            return { at, false };
        return { insertAt(at, std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                     std::forward_as_tuple(std::forward<Args>(args)...)),
            true };
    }
    // With the right hint (the first entry after the key) the insertion makes no search.
    template <std::convertible_to<std::string_view> K, class... Args>
    iterator try_emplace(const_iterator hint, K&& key, Args&&... args)
    {
        const std::string_view view(key);
        if (!fitsBefore(hint, view))
            return try_emplace(std::forward<K>(key), std::forward<Args>(args)...).first;
        if (hint != cend() && hint->first == view)
            return mutableAt(hint);
        return insertAt(hint, std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
            std::forward_as_tuple(std::forward<Args>(args)...));
    }

    template <std::convertible_to<std::string_view> K, class M>
    std::pair<iterator, bool> insert_or_assign(K&& key, M&& value)
    {
        const std::string_view view(key);
        const iterator at = lower_bound(view);
        if (at != end() && at->first == view) {
            at->second = std::forward<M>(value);
            return { at, false };
        }
        return { insertAt(at, std::forward<K>(key), std::forward<M>(value)), true };
    }
    template <std::convertible_to<std::string_view> K, class M>
    iterator insert_or_assign(const_iterator, K&& key, M&& value)
    {
        return insert_or_assign(std::forward<K>(key), std::forward<M>(value)).first;
    }

    // Keeps an existing entry of the same key.
    std::pair<iterator, bool> insert(value_type&& entry) { return insertUnique(std::move(entry)); }
    std::pair<iterator, bool> insert(const value_type& entry) { return insertUnique(value_type(entry)); }
    template <class P>
        requires std::constructible_from<value_type, P&&>
    std::pair<iterator, bool> insert(P&& entry)
    {
        return insertUnique(value_type(std::forward<P>(entry)));
    }
    iterator insert(const_iterator hint, value_type&& entry) { return insertNear(hint, std::move(entry)); }
    iterator insert(const_iterator hint, const value_type& entry) { return insertNear(hint, value_type(entry)); }
    template <std::input_iterator InputIterator>
    void insert(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            insertUnique(value_type(*first));
    }
    void insert(std::initializer_list<value_type> entries) { insert(entries.begin(), entries.end()); }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args)
    {
        return insertUnique(value_type(std::forward<Args>(args)...));
    }
    template <class... Args>
    iterator emplace_hint(const_iterator hint, Args&&... args)
    {
        return insertNear(hint, value_type(std::forward<Args>(args)...));
    }

    iterator erase(const_iterator position)
    {
        if (m_tree)
            return iterator(m_tree->erase(position.m_node));
        return toIterator(m_flat.erase(flatPosition(position)));
    }
    iterator erase(iterator position) { return erase(const_iterator(position)); }
    iterator erase(const_iterator first, const_iterator last)
    {
        if (m_tree)
            return iterator(m_tree->erase(first.m_node, last.m_node));
        return toIterator(m_flat.erase(flatPosition(first), flatPosition(last)));
    }
    size_type erase(std::string_view key)
    {
        const iterator found = find(key);
        if (found == end())
            return 0;
        erase(found);
        return 1;
    }

    friend bool operator==(const FlatDictionary& a, const FlatDictionary& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend void swap(FlatDictionary& a, FlatDictionary& b) noexcept { a.swap(b); }

private:
    typename Flat::const_iterator flatPosition(const_iterator position) const
    {
        return m_flat.cbegin() + (position.m_entry - m_flat.data());
    }
    iterator toIterator(typename Flat::iterator position) { return iterator(m_flat.data() + (position - m_flat.begin())); }
    iterator mutableAt(const_iterator position)
    {
        iterator result;
        result.m_entry = const_cast<value_type*>(position.m_entry);
        result.m_node = position.m_node;
        result.m_inTree = position.m_inTree;
        return result;
    }

    // Builds the entry at a position known to be right for its key. The vector's emplace builds the entry
    // before moving others, so arguments taken from this dictionary stay valid.
    template <class... Args>
    iterator insertAt(const_iterator position, Args&&... args)
    {
        if (m_tree)
            return iterator(m_tree->emplace_hint(position.m_node, std::forward<Args>(args)...));
        const auto inserted = m_flat.emplace(flatPosition(position), std::forward<Args>(args)...);
        if (m_flat.size() <= kFlatLimit)
            return toIterator(inserted);
        const std::string key = inserted->first;
        moveIntoTree();
        return iterator(m_tree->find(std::string_view(key)));
    }

    std::pair<iterator, bool> insertUnique(value_type&& entry)
    {
        const iterator at = lower_bound(entry.first);
        if (at != end() && at->first == entry.first)
            return { at, false };
        return { insertAt(at, std::move(entry)), true };
    }

    // Whether the key belongs at the hint or is the hint's own: after the entry before it, not after it.
    bool fitsBefore(const_iterator hint, std::string_view key) const
    {
        return (hint == cbegin() || std::string_view(std::prev(hint)->first) < key)
            && (hint == cend() || !(std::string_view(hint->first) < key));
    }

    iterator insertNear(const_iterator hint, value_type&& entry)
    {
        if (fitsBefore(hint, entry.first) && (hint == cend() || hint->first != entry.first))
            return insertAt(hint, std::move(entry));
        return insertUnique(std::move(entry)).first;
    }

    void moveIntoTree()
    {
        auto tree = std::make_unique<Tree>();
        for (auto& entry : m_flat)
            tree->emplace_hint(tree->end(), std::move(entry));
        Flat().swap(m_flat);
        m_tree = std::move(tree);
    }

    Flat m_flat;
    std::unique_ptr<Tree> m_tree; // set once the entries outgrow the vector
};

} // namespace ns
