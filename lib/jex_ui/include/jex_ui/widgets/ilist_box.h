#pragma once

// What a list box's widget asks of the list box that owns it: the drops the list box takes
// decide the payload types and drop actions the widget offers. The owner outlives its widget.

#include <cstdint>

namespace jex::objects::ui {

class IListBox {
public:
    virtual ~IListBox() = default;
    // The drag-and-drop flags the list box accepts (constants::DragDropFlags bits).
    virtual std::int64_t acceptDrop() const = 0;
};

} // namespace jex::objects::ui
