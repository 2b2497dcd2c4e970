// What the help viewer reads: its command line ("file:NAME#topic") and one topic's section of
// a small HTML help file, as headings, paragraphs and list items with bold runs. Free of the
// platform, so that the tests read the product's help files with the same rules.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Longest command line and largest help file the viewer takes on.
constexpr std::size_t kHelpCommandLimit = 1000;
constexpr std::size_t kHelpFileLimit = 1024 * 1024;

struct HelpRequest {
    bool ok;              // false: problem says why nothing can be opened
    std::wstring file;    // a plain file name of the Windows folder
    std::wstring topic;   // empty: the file from its start
    std::wstring problem;
};

HelpRequest parseHelpCommand(const std::wstring& commandLine);

enum class HelpBlockKind { Heading, Paragraph, ListItem };

struct HelpRun {
    std::wstring text;
    bool bold;
};

struct HelpBlock {
    HelpBlockKind kind;
    int level;  // headings: 1-6
    std::vector<HelpRun> runs;
};

struct HelpTopic {
    bool found;
    std::wstring title;  // the section's first heading
    std::vector<HelpBlock> blocks;
};

// The file's bytes as text: UTF-8 when the file says so (a charset of "utf-8" or a UTF-8 byte
// order mark), Windows-1252 otherwise.
std::wstring decodeHelpFile(const std::string& bytes);

// The section that begins at the element whose id (or an anchor's name) is topic and runs to
// the next heading of its level or above; the first such element when there are several.
// With an empty topic, the document from its start. Broken markup yields what can be read.
HelpTopic findHelpTopic(const std::wstring& html, const std::wstring& topic);

// The blocks as plain text, one line per block.
std::wstring plainText(const std::vector<HelpBlock>& blocks);
