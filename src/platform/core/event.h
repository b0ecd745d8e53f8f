// StaticEvent: an ordered list of listeners, each a (receiver, member function) registration,
// raised with a payload. The game's static change events are made of it.
//
// Rules:
// - Add appends; the same registration added twice is called twice per raise.
// - Remove takes out the most recent matching registration; removing one that is not
//   registered does nothing.
// - Raise calls the listeners in registration order. A listener may add or remove
//   registrations while the event is being raised: the raise calls the registrations that
//   existed when it began, in their order, skipping any removed meanwhile; registrations added
//   during the raise are first called by the next raise. A listener may raise the event again.
// - Free callables can be registered under a key (a pointer that identifies the owner), which
//   is also what removes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class StaticEvent {
public:
    using Callable = std::function<void(Args...)>;

    StaticEvent() = default;
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(T* receiver, Method method) {
        static_assert(std::is_invocable_v<Method, T*, Args...>,
                      "the listener must take the event's payload");
        static_assert(sizeof(Method) <= kMethodBytes, "member function pointer too large");
        Entry entry;
        entry.receiver = receiver;
        entry.kind = &Kind<T, Method>::tag;
        std::memcpy(entry.method.data(), &method, sizeof(Method));
        entry.call = &CallMember<T, Method>;
        entries_.push_back(std::move(entry));
    }

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(T* receiver, Method method) {
        std::array<unsigned char, kMethodBytes> bytes{};
        std::memcpy(bytes.data(), &method, sizeof(Method));
        RemoveLast([&](const Entry& entry) {
            return entry.receiver == static_cast<const void*>(receiver) &&
                   entry.kind == &Kind<T, Method>::tag && entry.method == bytes;
        });
    }

    // A free callable, identified by key for its removal.
    void Add(const void* key, Callable callable) {
        Entry entry;
        entry.receiver = key;
        entry.kind = &kCallableKind;
        entry.callable = std::make_shared<Callable>(std::move(callable));
        entries_.push_back(std::move(entry));
    }

    void Remove(const void* key) {
        RemoveLast([&](const Entry& entry) {
            return entry.receiver == key && entry.kind == &kCallableKind;
        });
    }

    void Raise(Args... args) {
        // The count taken now is the raise's snapshot: later additions land beyond it, and
        // removals only mark entries until the outermost raise has finished.
        const std::size_t count = entries_.size();
        RaiseDepth depth(*this);
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            // A copy, so that a listener adding registrations (which may move the list) does
            // not pull the running entry from under its own call.
            const Entry entry = entries_[i];
            if (entry.callable) {
                (*entry.callable)(args...);
            } else {
                entry.call(const_cast<void*>(entry.receiver), entry.method.data(), args...);
            }
        }
    }

    // Registrations still in place (removed ones excluded).
    std::size_t Count() const {
        std::size_t count = 0;
        for (const Entry& entry : entries_) count += entry.removed ? 0 : 1;
        return count;
    }

    // Removes every registration.
    void Clear() {
        for (Entry& entry : entries_) entry.removed = true;
        Compact();
    }

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*) + sizeof(std::ptrdiff_t);
    static constexpr char kCallableKind = 0;

    // One tag per (receiver type, member function type): with the receiver and the bytes of
    // the member pointer it identifies a registration.
    template <class T, class Method>
    struct Kind {
        static constexpr char tag = 0;
    };

    struct Entry {
        const void* receiver = nullptr;
        const char* kind = nullptr;
        std::array<unsigned char, kMethodBytes> method{};
        void (*call)(void*, const unsigned char*, Args...) = nullptr;
        std::shared_ptr<Callable> callable;
        bool removed = false;
    };

    struct RaiseDepth {
        explicit RaiseDepth(StaticEvent& event) : event_(event) { ++event_.raising_; }
        ~RaiseDepth() {
            if (--event_.raising_ == 0) event_.Compact();
        }
        RaiseDepth(const RaiseDepth&) = delete;
        RaiseDepth& operator=(const RaiseDepth&) = delete;
        StaticEvent& event_;
    };

    template <class T, class Method>
    static void CallMember(void* receiver, const unsigned char* bytes, Args... args) {
        Method method{};
        std::memcpy(&method, bytes, sizeof(Method));
        (static_cast<T*>(receiver)->*method)(args...);
    }

    template <class Match>
    void RemoveLast(Match match) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            if (!entries_[i].removed && match(entries_[i])) {
                entries_[i].removed = true;
                Compact();
                return;
            }
        }
    }

    // Drops removed entries, but never while a raise is walking the list.
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace engine
