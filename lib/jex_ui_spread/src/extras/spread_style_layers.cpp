// The combination of a cell's style layers into its effective style.

#include <jex_ui_spread/extras/spread_style.h>

namespace jex::objects::spread {
namespace {

constexpr std::uint64_t kSideBorders = styleMask(STYLE_TOPBORDERCOLOR) | styleMask(STYLE_BOTTOMBORDERCOLOR) |
                                       styleMask(STYLE_LEFTBORDERCOLOR) | styleMask(STYLE_RIGHTBORDERCOLOR) |
                                       styleMask(STYLE_TOPBORDERINDEX) | styleMask(STYLE_BOTTOMBORDERINDEX) |
                                       styleMask(STYLE_LEFTBORDERINDEX) | styleMask(STYLE_RIGHTBORDERINDEX);

// One side's border fields.
struct BorderFields {
    SpreadThemeColor SpreadStyle::*color;
    std::uint8_t SpreadStyle::*index;
    SpreadStyleBit colorBit;
    SpreadStyleBit indexBit;
};

constexpr BorderFields kTop{&SpreadStyle::topBorderColor, &SpreadStyle::topBorderIndex, STYLE_TOPBORDERCOLOR,
                            STYLE_TOPBORDERINDEX};
constexpr BorderFields kBottom{&SpreadStyle::bottomBorderColor, &SpreadStyle::bottomBorderIndex,
                               STYLE_BOTTOMBORDERCOLOR, STYLE_BOTTOMBORDERINDEX};
constexpr BorderFields kLeft{&SpreadStyle::leftBorderColor, &SpreadStyle::leftBorderIndex, STYLE_LEFTBORDERCOLOR,
                             STYLE_LEFTBORDERINDEX};
constexpr BorderFields kRight{&SpreadStyle::rightBorderColor, &SpreadStyle::rightBorderIndex, STYLE_RIGHTBORDERCOLOR,
                              STYLE_RIGHTBORDERINDEX};

const SpreadThemeColor& opaqueBlack() {
    static const SpreadThemeColor black{QColor(Qt::black)};
    return black;
}

struct Border {
    const SpreadThemeColor* color = &opaqueBlack();
    std::uint8_t index = 0;
};

// Colour and index each from the first layer that specifies it.
Border resolve(std::initializer_list<const SpreadStyle*> layers, const BorderFields& side) {
    Border border;
    bool colorFound = false, indexFound = false;
    for (const SpreadStyle* layer : layers) {
        if (!layer)
            continue;
        if (!colorFound && layer->isSpecified(styleMask(side.colorBit))) {
            border.color = &(layer->*side.color);
            colorFound = true;
        }
        if (!indexFound && layer->isSpecified(styleMask(side.indexBit))) {
            border.index = layer->*side.index;
            indexFound = true;
        }
        if (colorFound && indexFound)
            break;
    }
    return border;
}

// Bits of the facing side that any of a neighbour's four layers specifies, as bits of `own`.
std::uint64_t facingBits(const SpreadStyleLayers& l, int first, const BorderFields& facing, const BorderFields& own) {
    std::uint64_t bits = 0;
    for (int i = first; i < first + 4; ++i) {
        if (!l[std::size_t(i)])
            continue;
        if (l[std::size_t(i)]->isSpecified(styleMask(facing.colorBit)))
            bits |= styleMask(own.colorBit);
        if (l[std::size_t(i)]->isSpecified(styleMask(facing.indexBit)))
            bits |= styleMask(own.indexBit);
    }
    return bits;
}

int weight(std::uint8_t index) {
    static constexpr int kWeights[] = {0, 6, 11, 5, 4, 12, 13, 1, 10, 3, 9, 2, 7, 8};
    return index < std::size(kWeights) ? kWeights[index] : -1;
}

} // namespace

int SpreadStyle::compareBorders(const QColor& a, std::uint8_t indexA, const QColor& b, std::uint8_t indexB) {
    if (weight(indexA) != weight(indexB))
        return weight(indexA) - weight(indexB);
    const auto darkness = [](const QColor& c) {
        return c.alpha() * (5 * c.green() + 2 * c.red() + c.blue());
    };
    if (darkness(a) != darkness(b))
        return darkness(b) - darkness(a);
    const auto packed = [](const QColor& c) {
        return ((std::uint32_t(c.alpha()) * 256 + std::uint32_t(c.blue())) * 256 + std::uint32_t(c.green())) * 256 +
               std::uint32_t(c.red());
    };
    return std::int32_t(packed(b) - packed(a));
}

// `out` is a fresh style.
void SpreadStyle::combineLayers(SpreadStyle& out, const SpreadStyleLayers& l) {
    // Two fallbacks differ from a fresh style's values.
    out.fontColor = opaqueBlack();
    out.picture.clear();
    out.pictureDown.clear();

    const SpreadStyle* const own[] = {l[LAYER_CELL], l[LAYER_ROW], l[LAYER_COLUMN], l[LAYER_ALTERNATE],
                                      l[LAYER_DEFAULT]};
    std::uint64_t taken = kSideBorders;
    std::uint64_t mask = 0;
    for (const SpreadStyle* layer : own) {
        if (!layer)
            continue;
        const std::uint64_t bits = layer->specified & ~taken;
        if (bits != 0)
            out.copyProperties(*layer, bits);
        taken |= bits;
        mask |= layer->specified;
    }

    const SpreadStyle* anchor = l[LAYER_AUTOMERGE] ? l[LAYER_AUTOMERGE] : l[LAYER_CELL];
    const auto ownBorder = [&](const BorderFields& side) {
        return resolve({anchor, l[LAYER_ROW], l[LAYER_COLUMN], l[LAYER_ALTERNATE], l[LAYER_DEFAULT]}, side);
    };
    const auto facingBorder = [&](int first, const BorderFields& facing) {
        return resolve({l[std::size_t(first)], l[std::size_t(first + 1)], l[std::size_t(first + 2)],
                        l[std::size_t(first + 3)], l[LAYER_DEFAULT]},
                       facing);
    };
    const auto store = [&out](const BorderFields& side, const Border& border) {
        out.*side.color = *border.color;
        out.*side.index = border.index;
    };
    // Top and left: the neighbour wins ties; bottom and right: the cell itself does, so both
    // cells of an edge resolve the same line.
    const auto side = [&](const BorderFields& own, int first, const BorderFields& facing, bool neighbourFirst) {
        const Border mine = ownBorder(own);
        const Border theirs = facingBorder(first, facing);
        const Border& upperOrLeft = neighbourFirst ? theirs : mine;
        const Border& lowerOrRight = neighbourFirst ? mine : theirs;
        // The lower or right border is taken only when it is strictly stronger.
        const bool lowerWins = compareBorders(lowerOrRight.color->color(), lowerOrRight.index,
                                              upperOrLeft.color->color(), upperOrLeft.index) > 0;
        store(own, lowerWins ? lowerOrRight : upperOrLeft);
    };
    side(kTop, LAYER_UP, kBottom, true);
    side(kLeft, LAYER_LEFT, kRight, true);
    side(kBottom, LAYER_DOWN, kTop, false);
    side(kRight, LAYER_RIGHT, kLeft, false);

    if (l[LAYER_AUTOMERGE])
        mask = (mask & ~kSideBorders) | (l[LAYER_AUTOMERGE]->specified & kSideBorders);
    mask |= facingBits(l, LAYER_UP, kBottom, kTop) | facingBits(l, LAYER_LEFT, kRight, kLeft) |
            facingBits(l, LAYER_DOWN, kTop, kBottom) | facingBits(l, LAYER_RIGHT, kLeft, kRight);
    out.specified = mask;
}

} // namespace jex::objects::spread
