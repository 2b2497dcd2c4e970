// The program's state the pages read, and the help base that follows the language.
#include "ui/app_state.h"

#include <cwchar>

#include "base/settings.h"

AppState appState;

void setHelpBase()
{
    wcscpy(appState.helpBase, settingsStore.lang == 1 ? L"file:quillWend_de.htm#" : L"file:quillWend.htm#");
}
