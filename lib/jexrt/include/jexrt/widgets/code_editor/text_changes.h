#pragma once

// The few edits that turn one text into another, found line by line: an editor that applies
// them instead of replacing its whole text keeps what sits on the lines they leave alone (the
// markers of breakpoints and bookmarks, the caret, the view). The work grows with the length of
// the texts, never with its square: past a bound, the lines still unmatched are replaced as one
// edit.

#include <cstddef>
#include <string_view>
#include <vector>

namespace jex {

// Replace the bytes [from, to) of the old text by the bytes [insertFrom, insertTo) of the new.
struct TextChange {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t insertFrom = 0;
    std::size_t insertTo = 0;

    bool operator==(const TextChange& other) const {
        return from == other.from && to == other.to && insertFrom == other.insertFrom && insertTo == other.insertTo;
    }
};

// The changes, in ascending order and apart from each other, that make `after` of `before`
// (both UTF-8, lines ending in "\n"); none when they are equal. Lines that the two texts share
// in order are kept; of the lines in between, the bytes at both ends that stay the same are
// kept too, never splitting a character.
std::vector<TextChange> textChanges(std::string_view before, std::string_view after);

} // namespace jex
