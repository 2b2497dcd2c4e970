// A small reader for the help files: a tokenizer that never reads past the text, entity
// decoding, and the walk from a topic's anchor to the end of its section.
#include "device/peghelp/help_document.h"

#include <cctype>
#include <cwchar>
#include <cwctype>

namespace {

// Data runs one way through this code. decodeHelpFile turns a file's bytes into wide text,
// findHelpTopic has tokenize cut that text into tags and text, picks the token to begin at and
// feeds what follows to a BlockBuilder, which fills the topic's blocks. plainText flattens such
// blocks into lines. parseHelpCommand stands apart and splits a command line into file and topic.
// No state is kept between calls, and damaged input gives fewer tokens or replacement characters
// instead of an error.
struct Token {
    enum Kind { Text, Start, End } kind;
    std::wstring name;  // tag name, lower case
    std::wstring text;  // Text: raw text; Start: the tag's attribute part
};

std::wstring lower(std::wstring text)
{
    // One character is replaced by one character, so the copy keeps its length. tokenize and
    // attribute rely on this when they search the lower-case copy and use the offset in the
    // original.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Windows-1252's letters in 0x80-0x9F; the rest of the page equals Latin-1.
const wchar_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Decodes from start, which lets the caller step over a byte order mark. For the bytes C3 A4 the
// lead gives 3, and (3 << 6) | 0x24 is 0xE4, the letter ä.
std::wstring fromUtf8(const std::string& bytes, std::size_t start)
{
    std::wstring out;
    for (std::size_t i = start; i < bytes.size();) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits tell how many bytes follow. A continuation byte in the lead's
        // place matches no pattern and gives -1, which makes it invalid below.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        unsigned long code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The whole sequence must lie inside the text before the loop reads ahead, so a file cut
        // off in the middle of a character is not overrun.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the one byte is given up, so that a good character right after it survives: C3 41
        // gives the replacement character and then "A".
        if (!valid) {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Codes above 0xFFFF become a surrogate pair, as 16-bit wide text needs. U+1F600 leaves
        // 0xF600, which splits into 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

std::vector<Token> tokenize(const std::wstring& html)
{
    std::vector<Token> tokens;
    const std::wstring lowered = lower(html);  // for finding the end of a script or style
    std::size_t at = 0;
    while (at < html.size()) {
        std::size_t open = html.find(L'<', at);
        // Text before the next "<" becomes a token of its own. When a tag starts right here there
        // is none, so Text tokens are never empty.
        if (open != at) {
            tokens.push_back({Token::Text, L"", html.substr(at, open == std::wstring::npos ? std::wstring::npos : open - at)});
            if (open == std::wstring::npos)
                break;
        }
        // Comments are tested before ordinary tags because they may contain ">", which would
        // otherwise end them too early.
        if (html.compare(open, 4, L"<!--") == 0) {
            std::size_t close = html.find(L"-->", open + 4);
            if (close == std::wstring::npos)
                break;  // an unterminated comment hides the rest
            at = close + 3;
            continue;
        }
        std::size_t close = html.find(L'>', open + 1);
        if (close == std::wstring::npos)
            break;  // an unterminated tag: nothing readable follows
        std::wstring inside = html.substr(open + 1, close - open - 1);
        at = close + 1;
        bool isEnd = !inside.empty() && inside[0] == L'/';
        std::size_t nameStart = isEnd ? 1 : 0;
        std::size_t nameEnd = nameStart;
        // "!" counts as part of a name so that a doctype gets a name starting with it and is
        // dropped below. A slash does not, so "<br/>" becomes a Start token named "br" with "/"
        // left in its attribute part.
        while (nameEnd < inside.size() && (std::iswalnum(inside[nameEnd]) || inside[nameEnd] == L'!'))
            ++nameEnd;
        std::wstring name = lower(inside.substr(nameStart, nameEnd - nameStart));
        if (name.empty() || name[0] == L'!')
            continue;  // a doctype or stray "<" sign
        tokens.push_back({isEnd ? Token::End : Token::Start, name, inside.substr(nameEnd)});
        // A script or style may contain "<" that starts no tag, so its content is jumped over and
        // gives no Text token. Reading goes on at the closing tag, which then becomes an ordinary
        // End token; without one, the rest of the file is skipped.
        if (!isEnd && (name == L"script" || name == L"style")) {
            std::size_t skip = lowered.find(L"</" + name, at);
            at = skip == std::wstring::npos ? html.size() : skip;
        }
    }
    return tokens;
}

// An attribute's value, or empty; quoted or not.
std::wstring attribute(const std::wstring& attributes, const wchar_t* name)
{
    // Names are compared in lower case, so name must be passed that way. The value is cut from the
    // original text and keeps its case.
    std::wstring lowered = lower(attributes);
    std::wstring key = name;
    // The key can also turn up inside other words, so the search goes on until a hit stands alone
    // and has "=" after it. In width="5" id="top" the first "id" is the one within "width", which
    // is passed over because a "w" precedes it.
    for (std::size_t at = lowered.find(key); at != std::wstring::npos; at = lowered.find(key, at + 1)) {
        bool startsWord = at == 0 || std::iswspace(lowered[at - 1]);
        std::size_t eq = at + key.size();
        while (eq < lowered.size() && std::iswspace(lowered[eq]))
            ++eq;
        if (!startsWord || eq >= lowered.size() || lowered[eq] != L'=')
            continue;
        std::size_t value = eq + 1;
        while (value < attributes.size() && std::iswspace(attributes[value]))
            ++value;
        if (value < attributes.size() && (attributes[value] == L'"' || attributes[value] == L'\'')) {
            // The value ends at the same kind of quote that opened it, so the other kind may occur
            // inside. Without a closing quote it takes the rest of the attribute part.
            std::size_t end = attributes.find(attributes[value], value + 1);
            return attributes.substr(value + 1, end == std::wstring::npos ? std::wstring::npos : end - value - 1);
        }
        // An unquoted value ends at white space or a slash, so name=top/ yields "top".
        std::size_t end = value;
        while (end < attributes.size() && !std::iswspace(attributes[end]) && attributes[end] != L'/')
            ++end;
        return attributes.substr(value, end - value);
    }
    return L"";
}

// Gives 3 for "h3" and 0 for whatever is no heading, including "hr" and the empty name of a Text
// token.
int headingLevel(const std::wstring& name)
{
    return name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6' ? name[1] - L'0' : 0;
}

// Replaces numeric entities and the names in the table; an ampersand that begins neither stays as
// it is. The output is not decoded again, so "&amp;lt;" becomes "&lt;" and not "<".
std::wstring decodeEntities(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        wchar_t character;
    } kNamed[] = {{L"amp", L'&'},      {L"lt", L'<'},       {L"gt", L'>'},       {L"quot", L'"'},
                  {L"apos", L'\''},    {L"nbsp", L'\xA0'},  {L"auml", L'\xE4'},  {L"ouml", L'\xF6'},
                  {L"uuml", L'\xFC'},  {L"Auml", L'\xC4'},  {L"Ouml", L'\xD6'},  {L"Uuml", L'\xDC'},
                  {L"szlig", L'\xDF'}, {L"eacute", L'\xE9'}, {L"ndash", L'\x2013'}, {L"mdash", L'\x2014'},
                  {L"sect", L'\xA7'}};
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t semicolon = text[i] == L'&' ? text.find(L';', i) : std::wstring::npos;
        // A semicolon more than ten characters away is taken to belong to the sentence and not to
        // an entity, so the ampersand is copied as plain text.
        if (semicolon == std::wstring::npos || semicolon - i > 10) {
            out += text[i];
            continue;
        }
        std::wstring entity = text.substr(i + 1, semicolon - i - 1);
        // Zero means that nothing has matched yet, which is why a numeric entity must never decode
        // to zero.
        wchar_t decoded = 0;
        if (entity.size() > 1 && entity[0] == L'#') {
            bool hex = entity[1] == L'x' || entity[1] == L'X';
            unsigned long value = std::wcstoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
            // Zero and values from 0xD800 up become the replacement character, so the result fits
            // one wchar_t and is never half of a surrogate pair. "&#228;" and "&#xE4;" both give
            // 0xE4.
            decoded = value > 0 && value < 0xD800 ? static_cast<wchar_t>(value) : L'\xFFFD';
        }
        // Names are matched with their case, since "Auml" and "auml" are different letters.
        for (const auto& named : kNamed)
            if (entity == named.name)
                decoded = named.character;
        // Only the ampersand is written here. The loop then copies the following characters one by
        // one, so an unknown entity comes out unchanged.
        if (!decoded) {
            out += text[i];
            continue;
        }
        out += decoded;
        i = semicolon;
    }
    return out;
}

// Collects blocks from tokens, collapsing white space as a browser does.
class BlockBuilder {
public:
    // The builder writes into the caller's topic through a reference, so the topic must outlive
    // it.
    explicit BlockBuilder(HelpTopic& topic) : topic_(topic) {}

    // Blocks do not nest: starting one first closes the block that is open, so a missing closing
    // tag costs no text.
    void start(HelpBlockKind kind, int level)
    {
        finish();
        current_ = {kind, level, {}};
        open_ = true;
    }
    void finish()
    {
        // A block without runs is dropped, so empty paragraphs leave no gap. Calling this when
        // nothing is open does no harm.
        if (open_ && !current_.runs.empty()) {
            while (!current_.runs.empty() && !current_.runs.back().text.empty() && current_.runs.back().text.back() == L' ')
                current_.runs.back().text.pop_back();
            // Only the first heading with text sets the title; later ones find it filled. Its runs
            // are joined, so a heading with a bold word in it still gives the full title.
            if (current_.kind == HelpBlockKind::Heading && topic_.title.empty())
                for (const HelpRun& run : current_.runs)
                    topic_.title += run.text;
            topic_.blocks.push_back(current_);
        }
        open_ = false;
    }
    void text(const std::wstring& raw, bool bold)
    {
        std::wstring collapsed;
        // Entities are decoded before white space is collapsed, so a space written as "&#32;" is
        // treated like a typed one.
        for (wchar_t c : decodeEntities(raw)) {
            bool space = std::iswspace(c) != 0;
            // The first character is compared with what the block already ends in, later ones with
            // the text collected here. After a run ending in a space, " world" therefore adds just
            // "world".
            if (space && (collapsed.empty() ? lastWasSpace() : collapsed.back() == L' '))
                continue;
            collapsed += space ? L' ' : c;
        }
        // Blank text never opens a block, so the line breaks between tags in the source do not
        // turn into paragraphs. Inside an open block one space is kept, as between two bold words
        // with separate tags.
        if (collapsed.empty() || collapsed == L" ") {
            if (collapsed == L" " && open_ && !lastWasSpace())
                current_.runs.push_back({L" ", bold});
            return;
        }
        // Text outside of any paragraph, heading or list item gets a paragraph of its own instead
        // of being lost.
        if (!open_)
            start(HelpBlockKind::Paragraph, 0);
        if (!current_.runs.empty() && current_.runs.back().bold == bold)
            current_.runs.back().text += collapsed;
        else
            current_.runs.push_back({collapsed, bold});
    }
    void lineBreak(bool bold)
    {
        if (open_)
            current_.runs.push_back({L"\n", bold});
    }

private:
    // Having nothing written yet counts as a space, which drops the white space at the start of a
    // block.
    bool lastWasSpace() const
    {
        if (!open_ || current_.runs.empty())
            return true;
        const std::wstring& last = current_.runs.back().text;
        return last.empty() || last.back() == L' ' || last.back() == L'\n';
    }
    HelpTopic& topic_;
    HelpBlock current_ = {HelpBlockKind::Paragraph, 0, {}};
    // finish leaves the old runs in current_; this flag alone says whether they still count.
    bool open_ = false;
};

}  // namespace

HelpRequest parseHelpCommand(const std::wstring& commandLine)
{
    // ok starts out false, so each refusal below only has to set problem. "file:guide.htm#start"
    // ends as file "guide.htm" and topic "start".
    HelpRequest request = {false, L"", L"", L""};
    std::wstring line = commandLine;
    while (!line.empty() && std::iswspace(line.back()))
        line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && std::iswspace(line[first]))
        ++first;
    line.erase(0, first);
    if (line.size() > kHelpCommandLimit) {
        request.problem = L"The help request is too long to be read.";
        return request;
    }
    // The topic is split off before the name is examined, so colons and slashes are allowed in a
    // topic. Without "#" the whole line is the target.
    std::size_t hash = line.find(L'#');
    std::wstring target = line.substr(0, hash);
    if (hash != std::wstring::npos)
        request.topic = line.substr(hash + 1);
    std::size_t colon = target.find(L':');
    // A prefix of one letter is a drive and not a scheme; "c:guide.htm" passes by here and is
    // refused by the test for colons below.
    if (colon != std::wstring::npos && colon > 1) {
        if (lower(target.substr(0, colon)) != L"file") {
            request.problem = L"Only help files of this device can be shown.";
            return request;
        }
        target.erase(0, colon + 1);
    }
    if (target.empty()) {
        request.problem = L"No help file was named.";
        return request;
    }
    // readHelpFile appends this name to the Windows folder, so anything that could lead to another
    // folder or drive is refused.
    if (target.find_first_of(L"\\/:") != std::wstring::npos || target.find(L"..") != std::wstring::npos) {
        request.problem = L"Only help files in the Windows folder can be shown.";
        return request;
    }
    request.ok = true;
    request.file = target;
    return request;
}

std::wstring decodeHelpFile(const std::string& bytes)
{
    // The mark itself is skipped and does not show up as a character at the start of the text.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return fromUtf8(bytes, 3);
    // A charset is looked for in the first 1024 bytes only, in a lower-case copy; the first one
    // found decides.
    std::string head = bytes.substr(0, 1024);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t charset = head.find("charset=");
    if (charset != std::string::npos) {
        // Steps over the 8 characters of "charset=" and a quote, so that charset="utf-8" and
        // charset=utf-8 are both recognised.
        std::size_t value = charset + 8;
        while (value < head.size() && (head[value] == '"' || head[value] == '\''))
            ++value;
        if (head.compare(value, 5, "utf-8") == 0)
            return fromUtf8(bytes, 0);
    }
    std::wstring out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        // The table covers 0x80 to 0x9F only, so byte 0x96 reads entry 22, while 0xE4 is already
        // its own character code.
        out += byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : static_cast<wchar_t>(byte);
    }
    return out;
}

HelpTopic findHelpTopic(const std::wstring& html, const std::wstring& topic)
{
    HelpTopic found = {false, L"", {}};
    std::vector<Token> tokens = tokenize(html);
    std::size_t begin = 0;
    if (!topic.empty()) {
        // The token count stands for "not found" and also ends the loop after the first hit, so
        // the earliest of several matches wins.
        begin = tokens.size();
        for (std::size_t i = 0; i < tokens.size() && begin == tokens.size(); ++i)
            if (tokens[i].kind == Token::Start &&
                (attribute(tokens[i].text, L"id") == topic ||
                 (tokens[i].name == L"a" && attribute(tokens[i].text, L"name") == topic)))
                begin = i;
        if (begin == tokens.size())
            return found;
    } else {
        // From the start: skip the head with its title.
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind == Token::Start && tokens[i].name == L"body")
                begin = i + 1;
    }
    // Set before any block is read, so a topic that exists but holds no text is still reported as
    // found, with blocks empty.
    found.found = true;

    BlockBuilder blocks(found);
    int sectionLevel = 0;
    // A count and not a flag, because bold tags may nest: in <b>a<strong>b</strong>c</b> the "c"
    // stays bold.
    int boldDepth = 0;
    for (std::size_t i = begin; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        int level = headingLevel(token.name);
        if (token.kind == Token::Start && level > 0) {
            // The first heading met sets the section's level. In a section that begins with h2, an
            // h3 is part of it, and the next h2 or h1 ends it.
            if (sectionLevel > 0 && level <= sectionLevel)
                break;
            if (sectionLevel == 0)
                sectionLevel = level;
            blocks.start(HelpBlockKind::Heading, level);
        } else if (token.kind == Token::Start && (token.name == L"p" || token.name == L"div")) {
            blocks.start(HelpBlockKind::Paragraph, 0);
        } else if (token.kind == Token::Start && token.name == L"li") {
            blocks.start(HelpBlockKind::ListItem, 0);
        } else if (token.kind == Token::Start && (token.name == L"b" || token.name == L"strong")) {
            ++boldDepth;
        } else if (token.kind == Token::End && (token.name == L"b" || token.name == L"strong")) {
            // A closing tag without an opening one must not push the count below zero, or the next
            // bold text would come out plain.
            boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
        } else if (token.kind == Token::Start && token.name == L"br") {
            blocks.lineBreak(boldDepth > 0);
        } else if (token.kind == Token::End &&
                   (level > 0 || token.name == L"p" || token.name == L"li" || token.name == L"div" ||
                    token.name == L"ul" || token.name == L"ol")) {
            blocks.finish();
        } else if (token.kind == Token::Text) {
            blocks.text(token.text, boldDepth > 0);
        }
    }
    // The last block may have no closing tag, or the walk may have stopped at the next heading;
    // without this call it would be lost.
    blocks.finish();
    return found;
}

std::wstring plainText(const std::vector<HelpBlock>& blocks)
{
    std::wstring text;
    for (const HelpBlock& block : blocks) {
        // The separator goes in front of a block and not behind it, so the text does not end in an
        // empty line.
        if (!text.empty())
            text += L"\r\n";
        if (block.kind == HelpBlockKind::ListItem)
            text += L"\x2022 ";
        for (const HelpRun& run : block.runs)
            text += run.text == L"\n" ? L" " : run.text;
    }
    return text;
}
