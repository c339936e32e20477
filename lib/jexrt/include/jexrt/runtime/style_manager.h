#pragma once

// The look of the whole application: the widget style, the application palette and the
// application style sheet, chosen by a style key. One per process, owned by the application
// context; used on the main thread only.

#include <jex/types/non_copy_move.h>
#include <jex/types/symbol.h>

namespace jex {

class AppContext;

class StyleManager : public non_copy_move {
public:
    explicit StyleManager(AppContext& context) : mContext(context) {}

    void setup() {}
    void dispose() {}

    // "default" or "common": the fusion style with the common palette and style sheet;
    // "classic": the windows style; "windows": the windowsvista style (fusion where the
    // platform lacks it) with the windows style sheet. Keys compare case-insensitively; any
    // other key changes nothing. A palette or style sheet stays until a key replaces it.
    // Without a widget application there is no look to change: nothing happens.
    void setStyle(const symbol_t& key);
    // The style name in force ("fusion", "windows" or "windowsvista"); empty before the first
    // known key.
    const symbol_t& styleKey() const noexcept { return mStyleKey; }

    AppContext& context() const noexcept { return mContext; }

private:
    AppContext& mContext;
    symbol_t mStyleKey;
};

} // namespace jex
