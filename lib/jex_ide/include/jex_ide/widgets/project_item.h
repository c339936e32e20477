// Item data of the project view's trees: the roles under which column 0 of an item keeps its
// data, and the item types. A file type carries its kind in bits 16 to 23; a category folder has
// a non-zero low byte; a user folder is 0x100.
#pragma once

#include <Qt>

namespace jex::objects::ide {

namespace ItemRole {
enum : int {
    Type = Qt::UserRole,  // item type, an ItemType value
    Id,                   // category-tree file items: the entry id (a braced UUID text)
    Name,                 // category-tree file items: the design name or the file name
    Path,                 // project: its designer project file; file: its absolute path
    ProjectInfo,          // project: the information record; designs: the design settings
    References,           // project: the reference list
    Executor              // project: the project's executor
};
}

namespace ItemType {
enum : int {
    Project = 0,
    FormFolder = 1,
    DialogFolder = 2,
    ClassFolder = 3,
    JexFolder = 4,
    ImageFolder = 5,
    ArchiveFolder = 6,
    ResourceFolder = 7,
    FileFolder = 8,
    PrintFormFolder = 9,
    UserFolder = 0x100,
    Form = 0x10000,
    Dialog = 0x20000,
    Class = 0x30000,
    JexFile = 0x40000,
    Image = 0x50000,
    Archive = 0x60000,
    Resource = 0x70000,
    File = 0x80000,
    PrintForm = 0x90000,
    Directory = 0xFFFF
};

constexpr int FileMask = 0xFF0000;

constexpr bool isFile(int type) { return (type & FileMask) != 0; }

// Forms, dialogs and print forms: the kinds that carry design settings.
constexpr bool isDesign(int type) { return type == Form || type == Dialog || type == PrintForm; }

// The category folder that holds files of a file type (Form to FormFolder, ...).
constexpr int categoryFolderOf(int fileType) { return (fileType & FileMask) >> 16; }
}  // namespace ItemType

}  // namespace jex::objects::ide
