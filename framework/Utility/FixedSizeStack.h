#pragma once
// A stack that keeps at most a given number of elements: pushing onto a full one drops the oldest.
#include <algorithm>
#include <cstdint>
#include <list>
#include <stdexcept>

namespace ZelkorGames {

template <class T>
class FixedSizeStack {
public:
    explicit FixedSizeStack(std::int32_t maxSize) : _limit(maxSize) {}

    void Push(T value) {
        if (static_cast<std::int64_t>(_list.size()) >= _limit && !_list.empty()) _list.pop_back();
        if (_limit > 0) _list.push_front(std::move(value));
    }
    // Throw std::logic_error("The Stack is empty") on an empty stack.
    T Pop() {
        T top = Peek();
        _list.pop_front();
        return top;
    }
    const T& Peek() const {
        if (_list.empty()) throw std::logic_error("The Stack is empty");
        return _list.front();
    }
    void Clear() { _list.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(_list.size()); }
    bool Contains(const T& value) const { return std::find(_list.begin(), _list.end(), value) != _list.end(); }
    bool IsTop(const T& value) const { return !_list.empty() && _list.front() == value; }

    // From the top to the bottom.
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    std::int32_t _limit;
    std::list<T> _list;  // front is the top
};

}  // namespace ZelkorGames
