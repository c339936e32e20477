#pragma once

// The input-method modes of editors. The controller turns a mode into the open state and the
// conversion bits of the focused window's input context; the backend is that context here:
// it keeps each widget's state, records every open and conversion call, and gives Qt the
// input-method hints that match the state.

#include <jex_ui/widgets/input_mode.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace jex {

class ImeBackend {
public:
    // Conversion bits.
    static constexpr std::uint32_t kNative = 1;
    static constexpr std::uint32_t kKatakana = 2;
    static constexpr std::uint32_t kFullShape = 8;

    struct Call {
        enum Kind { Open, Conversion } kind;
        QPointer<QWidget> widget;
        bool open;                // Open: the open state given
        std::uint32_t conversion; // Conversion: the modes given
        std::uint32_t sentence;
    };

    static ImeBackend& instance();

    // The focused widget's context; null without a focused widget.
    QWidget* context() const;
    // The conversion and sentence modes of the context.
    bool conversionStatus(QWidget* context, std::uint32_t& conversion, std::uint32_t& sentence) const;
    void setOpenStatus(QWidget* context, bool open);
    void setConversionStatus(QWidget* context, std::uint32_t conversion, std::uint32_t sentence);
    void releaseContext(QWidget* context);

    const std::vector<Call>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // How many contexts were obtained and released.
    int obtained() const { return mObtained; }
    int released() const { return mReleased; }

private:
    void applyHints(QWidget* context) const;

    std::vector<Call> mCalls;
    mutable int mObtained = 0;
    int mReleased = 0;
};

class InputMethodController {
public:
    // Switches the input method of the focused widget to the mode.
    static void setImeMode(constants::ImeMode mode);
};

} // namespace jex
