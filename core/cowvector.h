#pragma once
// A vector whose copies share their elements until one of them is changed.
// Copying a member's point array then costs one reference, so undo steps
// and copies of whole data sets keep only what differs.
//
// Every non-const access detaches a shared array first. A reference taken
// through non-const access stays valid only until the vector is copied
// again: take references after the copy, not before.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class CowVector {
public:
    using Vector = std::vector<T>;
    using value_type = T;
    using size_type = typename Vector::size_type;
    using difference_type = typename Vector::difference_type;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    CowVector() = default;
    CowVector(std::initializer_list<T> init) : p_(std::make_shared<Vector>(init)) {}
    explicit CowVector(size_type n) : p_(std::make_shared<Vector>(n)) {}

    // Reading.
    size_type size() const { return p_ ? p_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_type i) const { return (*p_)[i]; }
    const T& at(size_type i) const { return Get().at(i); }
    const T& front() const { return p_->front(); }
    const T& back() const { return p_->back(); }
    const_iterator begin() const { return Get().begin(); }
    const_iterator end() const { return Get().end(); }
    const_iterator cbegin() const { return Get().begin(); }
    const_iterator cend() const { return Get().end(); }
    const T* data() const { return p_ ? p_->data() : nullptr; }
    // True when both share one element array (for tests and measurements).
    bool SharesWith(const CowVector& other) const { return p_ && p_ == other.p_; }

    // Writing: each detaches first.
    T& operator[](size_type i) { return Mut()[i]; }
    T& at(size_type i) { return Mut().at(i); }
    T& front() { return Mut().front(); }
    T& back() { return Mut().back(); }
    iterator begin() { return Mut().begin(); }
    iterator end() { return Mut().end(); }
    T* data() { return p_ ? Mut().data() : nullptr; }

    void push_back(const T& v) { Mut().push_back(v); }
    void push_back(T&& v) { Mut().push_back(std::move(v)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) { return Mut().emplace_back(std::forward<Args>(args)...); }
    void pop_back() { Mut().pop_back(); }
    iterator insert(const_iterator pos, const T& v) { const auto i = Index(pos); return Mut().insert(Mut().begin() + i, v); }
    iterator insert(const_iterator pos, T&& v) { const auto i = Index(pos); return Mut().insert(Mut().begin() + i, std::move(v)); }
    iterator erase(const_iterator pos) { const auto i = Index(pos); return Mut().erase(Mut().begin() + i); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto i = Index(first), j = Index(last);
        return Mut().erase(Mut().begin() + i, Mut().begin() + j);
    }
    void resize(size_type n) { Mut().resize(n); }
    void reserve(size_type n) { Mut().reserve(n); }
    void clear() { p_.reset(); }
    void shrink_to_fit() { if (p_ && p_.use_count() == 1) p_->shrink_to_fit(); }
    void swap(CowVector& other) noexcept { p_.swap(other.p_); }

private:
    static const Vector& EmptyVector()
    {
        static const Vector empty;
        return empty;
    }
    const Vector& Get() const { return p_ ? *p_ : EmptyVector(); }
    Vector& Mut()
    {
        if (!p_)
            p_ = std::make_shared<Vector>();
        else if (p_.use_count() > 1)
            p_ = std::make_shared<Vector>(*p_);
        return *p_;
    }
    // Index of an iterator, taken before a detach moves the elements.
    difference_type Index(const_iterator pos) const { return pos - Get().begin(); }

    std::shared_ptr<Vector> p_;
};
