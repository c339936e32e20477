#pragma once

namespace jex {

// Implemented beside IJEXObject by edit controls (and the flexible grid), so that the UI's
// root object can have its focused object commit a pending edit before it acts; found with a
// dynamic cast.
class IJEXDecidableObject {
public:
    IJEXDecidableObject() = default;
    IJEXDecidableObject(const IJEXDecidableObject&) = default;
    IJEXDecidableObject& operator=(const IJEXDecidableObject&) = default;
    virtual ~IJEXDecidableObject() = default;

    // Commits the value that the control is editing.
    virtual bool decide() = 0;
};

} // namespace jex
