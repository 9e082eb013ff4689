/*
 * Two fixed tables describe the toolbar: an ordered list of command ids in which 0 marks a
 * separator, and a lookup from command id to the button's image path in the Qt resources.
 * GetToolbarButtons gives the layout, and GetToolbarImagePath supplies each button's icon.
 */
#include "toolbar.h"

#include "commandids.h"

namespace {

struct ButtonImage {
    unsigned id;
    const char* path;
};

// Each non-separator id in the button list has an entry here; a command added to that list without
// one gets nullptr from GetToolbarImagePath.
const ButtonImage kImages[] = {
    {ID_FILE_OPEN, ":/images/toolbar/open.png"},
    {ID_FILE_SAVE, ":/images/toolbar/save.png"},
    {ID_FILE_REPORT, ":/images/toolbar/report.png"},
    {ID_FILE_SAVEIMAGES, ":/images/toolbar/saveimages.png"},
    {ID_FILE_PRINT, ":/images/toolbar/print.png"},
    {ID_FILE_PRINTPREVIEWDATA, ":/images/toolbar/preview.png"},
    {ID_FILE_PRINT_SETUP, ":/images/toolbar/printsetup.png"},
    {ID_EDIT_UNDO, ":/images/toolbar/undo.png"},
    {ID_EDIT_REDO, ":/images/toolbar/redo.png"},
    {ID_EDIT_CUT, ":/images/toolbar/cut.png"},
    {ID_EDIT_COPY, ":/images/toolbar/copy.png"},
    {ID_EDIT_PASTE, ":/images/toolbar/paste.png"},
    {ID_EDIT_DELETE, ":/images/toolbar/delete.png"},
    {ID_EDIT_INSERT, ":/images/toolbar/insert.png"},
    {ID_EDIT_ADD, ":/images/toolbar/add.png"},
    {ID_VIEW_CONTROLPANEL, ":/images/toolbar/controlpanel.png"},
    {ID_VIEW_IMAGE, ":/images/toolbar/image.png"},
    {ID_VIEW_THUMBNAILS, ":/images/toolbar/thumbnails.png"},
    {ID_VIEW_TABLE, ":/images/toolbar/table.png"},
    {ID_VIEW_ZOOMIN, ":/images/toolbar/zoomin.png"},
    {ID_VIEW_ZOOMOUT, ":/images/toolbar/zoomout.png"},
    {ID_VIEW_ZOOMDEFAULT, ":/images/toolbar/zoomdefault.png"},
    {ID_APP_ABOUT, ":/images/toolbar/about.png"},
};

}  // namespace

const std::vector<unsigned>& GetToolbarButtons()
{
    // Built once on the first call and returned by reference, so every caller shares one list;
    // nine zeros split it into ten groups.
    static const std::vector<unsigned> buttons = {
        ID_FILE_OPEN, ID_FILE_SAVE, 0,
        ID_FILE_REPORT, 0,
        ID_FILE_SAVEIMAGES, 0,
        ID_FILE_PRINT, ID_FILE_PRINTPREVIEWDATA, ID_FILE_PRINT_SETUP, 0,
        ID_EDIT_UNDO, ID_EDIT_REDO, 0,
        ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_INSERT, ID_EDIT_ADD, 0,
        ID_VIEW_CONTROLPANEL, 0,
        ID_VIEW_IMAGE, ID_VIEW_THUMBNAILS, ID_VIEW_TABLE, 0,
        ID_VIEW_ZOOMIN, ID_VIEW_ZOOMOUT, ID_VIEW_ZOOMDEFAULT, 0,
        ID_APP_ABOUT,
    };
    return buttons;
}

const char* GetToolbarImagePath(unsigned id)
{
    // Linear scan; a separator's id 0 matches no entry, so it yields nullptr.
    for (const ButtonImage& image : kImages)
        if (image.id == id)
            return image.path;
    return nullptr;
}
