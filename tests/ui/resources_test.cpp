// The resources as the program finds them: every dialog template with its controls' ids
// unique, and the pictures at their sizes.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "res/resource.h"

namespace {

// The control ids of a dialog template (DIALOG, not DIALOGEX, as the resource script has it).
std::vector<int> controlIds(const void* resource)
{
    // Steps over one variable-length field. A first word of 0xFFFF means an ordinal in the next
    // word, two words in all; otherwise it is zero-terminated text, and an empty field is just its
    // single zero word.
    auto skipText = [](const WORD* p) {
        if (*p == 0xFFFF)
            return p + 2;
        while (*p)
            ++p;
        return p + 1;
    };
    // Rounds an address up to a multiple of four: 0x1006 becomes 0x1008, and 0x1008 stays as it
    // is.
    auto alignToDword = [](const WORD* p) {
        return reinterpret_cast<const WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
    };
    const DLGTEMPLATE* header = static_cast<const DLGTEMPLATE*>(resource);
    // The variable-length fields start directly behind the fixed header, with no padding between.
    const WORD* p = reinterpret_cast<const WORD*>(header + 1);
    p = skipText(skipText(skipText(p)));  // menu, class, title
    // Point size and face name are present only with DS_SETFONT; reading them without it would
    // shift every item after them.
    if (header->style & DS_SETFONT)
        p = skipText(p + 1);  // point size, face
    std::vector<int> ids;
    for (int i = 0; i < header->cdit; ++i) {
        // Each item starts on a DWORD boundary, while the fields before it may end on any WORD.
        const DLGITEMTEMPLATE* item = reinterpret_cast<const DLGITEMTEMPLATE*>(alignToDword(p));
        // The sign extension turns a stored 0xFFFF into -1 instead of 65535, so it can be compared
        // with ids written as negative ints.
        ids.push_back(static_cast<short>(item->id));
        p = skipText(skipText(reinterpret_cast<const WORD*>(item + 1)));  // class, text
        // The count is in bytes, hence the cast before adding. With a count of 0, p moves on by
        // the count word alone.
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p + 1) + *p);  // creation data
    }
    return ids;
}

// Called once per dialog resource, with the map's address passed through the LONG_PTR. Templates
// named by a string are left out because the map is keyed by number, and TRUE keeps the
// enumeration going.
BOOL CALLBACK collectTemplate(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    HRSRC resource = FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    const void* data = LockResource(LoadResource(module, resource));
    if (IS_INTRESOURCE(name) && data)
        (*reinterpret_cast<std::map<int, std::vector<int>>*>(found))[LOWORD(reinterpret_cast<ULONG_PTR>(name))] =
            controlIds(data);
    return TRUE;
}

TEST(ResourcesTest, EveryTemplateHasItsControlsUnderDistinctIds)
{
    std::map<int, std::vector<int>> templates;
    EnumResourceNamesW(GetModuleHandleW(nullptr), reinterpret_cast<LPCWSTR>(RT_DIALOG), collectTemplate,
                       reinterpret_cast<LONG_PTR>(&templates));
    const std::map<int, size_t> controlCounts = {
        {IDD_CONTAINER, 0}, {IDD_ABOUT, 5}, {IDD_BUTTONS, 21}, {IDD_SETTINGS, 19}, {IDD_PICKER, 4}};
    // Equal sizes here and the membership check in the loop together prove that the two sets of
    // template ids are the same.
    ASSERT_EQ(controlCounts.size(), templates.size());
    for (const auto& [id, ids] : templates) {
        ASSERT_TRUE(controlCounts.count(id)) << "template " << id;
        EXPECT_EQ(controlCounts.at(id), ids.size()) << "controls in template " << id;
        // Ids have to be distinct only within one dialog, so the set starts empty for each
        // template. IDC_STATIC may repeat.
        std::set<int> seen;
        for (int control : ids) {
            if (control != IDC_STATIC) {
                EXPECT_TRUE(seen.insert(control).second) << "template " << id << " uses id " << control << " twice";
            }
        }
    }
}

TEST(ResourcesTest, PicturesHaveTheirSizes)
{
    // Each row is an inclusive range of ids, which relies on the resource header numbering the
    // pictures of a group consecutively.
    const struct {
        int first, last, width, height;
    } cases[] = {{IDB_BUTTON1, IDB_BUTTON5_SELECTED, 25, 25}, {IDB_PAD_UP, IDB_PAD, 70, 30},
                 {IDB_SAVE_CLEAN, IDB_SAVE_PENDING, 18, 18}};
    for (const auto& c : cases)
        for (int id = c.first; id <= c.last; ++id) {
            HBITMAP picture = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
            ASSERT_NE(nullptr, picture) << "bitmap " << id;
            // Zeroed first, so a failed GetObjectW shows up as a size of 0 by 0.
            BITMAP info = {};
            GetObjectW(picture, sizeof info, &info);
            EXPECT_EQ(c.width, info.bmWidth) << "bitmap " << id;
            EXPECT_EQ(c.height, info.bmHeight) << "bitmap " << id;
            DeleteObject(picture);
        }
    // These pictures are only required to load; their sizes are not checked.
    for (int id : {IDB_LEARNING_ON, IDB_LEARNING_OFF, IDB_HELP, IDB_DELETE, IDB_BANNER}) {
        HBITMAP picture = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
        EXPECT_NE(nullptr, picture) << "bitmap " << id;
        DeleteObject(picture);
    }
    // LoadIconW returns a shared icon, which is not destroyed by the caller, unlike the bitmaps
    // above.
    EXPECT_NE(nullptr, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM)));
}

}  // namespace
