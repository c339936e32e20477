#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace jex {

// A counted pointer to an immutable native (byte) string, one word wide: what a primitive keeps
// for native text, so that copying a value takes a count instead of copying bytes. A holder
// that writes takes a text of its own first (mutableText), so no write shows through another
// holder. The empty text is a null pointer and allocates nothing. The count is atomic: values
// of one actor reach others (messages, shared constants) and copies may meet on two threads.
class NativeStringRef {
public:
    NativeStringRef() noexcept = default;
    explicit NativeStringRef(const std::string& text) : mBox(text.empty() ? nullptr : new Box(text)) {}
    explicit NativeStringRef(std::string&& text) : mBox(text.empty() ? nullptr : new Box(std::move(text))) {}
    NativeStringRef(const NativeStringRef& other) noexcept : mBox(other.mBox) {
        if (mBox)
            mBox->count.fetch_add(1, std::memory_order_relaxed);
    }
    NativeStringRef(NativeStringRef&& other) noexcept : mBox(std::exchange(other.mBox, nullptr)) {}
    NativeStringRef& operator=(const NativeStringRef& other) noexcept {
        NativeStringRef copy(other);
        std::swap(mBox, copy.mBox);
        return *this;
    }
    NativeStringRef& operator=(NativeStringRef&& other) noexcept {
        NativeStringRef taken(std::move(other));
        std::swap(mBox, taken.mBox);
        return *this;
    }
    ~NativeStringRef() { drop(mBox); }

    const std::string& str() const noexcept { return mBox ? mBox->text : emptyText(); }
    std::size_t size() const noexcept { return mBox ? mBox->text.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return str().data(); }
    // Whether another holder counts on the same text.
    bool isShared() const noexcept { return mBox && mBox->count.load(std::memory_order_acquire) > 1; }

    // The text, moved out when no other holder shares it (this one is left empty, its box
    // freed), else copied.
    std::string take() {
        if (!mBox)
            return std::string();
        if (isShared())
            return mBox->text;
        std::string text = std::move(mBox->text);
        drop(std::exchange(mBox, nullptr));
        return text;
    }
    // The text for a write: this holder's own, copied first when shared. With `reserve`, a
    // copy is made with room for that many bytes, so that an append after it does not grow it.
    std::string& mutableText(std::size_t reserve = 0);

private:
    struct Box {
        explicit Box(const std::string& t) : text(t) {}
        explicit Box(std::string&& t) noexcept : text(std::move(t)) {}
        std::atomic<std::uint32_t> count{1};
        std::string text;
    };

    static const std::string& emptyText() noexcept;
    static void drop(Box* box) noexcept {
        if (box && box->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete box;
    }

    Box* mBox = nullptr;
};

static_assert(sizeof(NativeStringRef) == sizeof(void*));

} // namespace jex
