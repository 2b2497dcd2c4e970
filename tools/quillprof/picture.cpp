// The picture of a profile's assignments in force.
#include "tools/quillprof/commands.h"

int drawPicture(const std::vector<std::string>&, const CommandOptions&, std::ostream&, std::ostream& err)
{
    err << "quillprof: picture is not built yet\n";
    return 2;
}
