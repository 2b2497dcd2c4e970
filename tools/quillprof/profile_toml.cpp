// Export and import of a folder's profiles as one TOML file.
#include "tools/quillprof/commands.h"

int exportProfiles(const std::vector<std::string>&, const CommandOptions&, std::ostream&, std::ostream& err)
{
    err << "quillprof: export is not built yet\n";
    return 2;
}

int importProfiles(const std::vector<std::string>&, const CommandOptions&, std::ostream&, std::ostream& err)
{
    err << "quillprof: import is not built yet\n";
    return 2;
}
