#pragma once
// Events with connection handles. A handler stays connected while its Connection lives; a handler added during
// an invoke runs from the next invoke on, one removed during an invoke does not run any more.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            disconnect_ = std::exchange(o.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool Connected() const { return disconnect_ != nullptr; }
    // Leaves the handler connected for the life of the event (for handlers that live as long as it does).
    void Release() { disconnect_ = nullptr; }

private:
    std::function<void()> disconnect_;
};

// Keeps many connections of one owner; they all go when it goes.
class ConnectionList {
public:
    void Add(Connection c) { connections_.push_back(std::move(c)); }
    ConnectionList& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() { connections_.clear(); }
    std::size_t Size() const { return connections_.size(); }

private:
    std::vector<Connection> connections_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : slots_(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        slots_->push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakSlots, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->connected = false;
            if (auto list = weakSlots.lock()) std::erase(*list, s);
        });
    }

    void Invoke(Args... args) const {
        if (slots_->empty()) return;
        auto snapshot = *slots_;
        for (auto& s : snapshot)
            if (s->connected) s->handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const { return slots_->size(); }
    bool Empty() const { return slots_->empty(); }
    void DisconnectAll() {
        for (auto& s : *slots_) s->connected = false;
        slots_->clear();
    }

private:
    struct Slot {
        Handler handler;
        bool connected;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> slots_;
};

// A value that tells its watchers when it changes.
template <class T>
class Reactive {
public:
    Reactive() = default;
    explicit Reactive(T initial) : value_(std::move(initial)) {}

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }
    void Set(T v) {
        if (v == value_) return;
        value_ = std::move(v);
        changed_.Invoke(value_);
    }
    Reactive& operator=(T v) {
        Set(std::move(v));
        return *this;
    }
    // Calls the handler now with the current value and then at every change.
    [[nodiscard]] Connection Bind(std::function<void(const T&)> handler) {
        handler(value_);
        return changed_.Connect(std::move(handler));
    }
    Event<const T&>& Changed() { return changed_; }

private:
    T value_{};
    Event<const T&> changed_;
};

}  // namespace engine
