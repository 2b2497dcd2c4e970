#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora: the real files and texts the tests use.

Usage: make_seeds.py OUT_DIR   (one folder per target below it)
"""
import os
import sys

RECORD = b"\xa7\xa7NotesCls\xa7C:\\Program Files\\Demo Apps\\demoApp.exe\xa7Notes"


def profile(first, slots, record=None):
    slots = list(slots) + [b""] * (31 - len(slots))
    data = first + b"".join(s + b"\0" for s in slots)
    return data + b"\0" + record if record is not None else data


PROFILES = {
    "empty": b"0" + b"\0" * 31,
    "notes-typical-edit": profile(b"0", [b"", b"", b"", b"", b"", b"A7"], RECORD),
    "default-navigation": profile(b"2", [b"A7"] + [b""] * 14 + [b"S1", b"", b"", b"S2", b"", b"", b"S3", b"", b"",
                                                              b"S4", b"", b"", b"S9"]),
    "arguments": profile(b"1", [b"MCWalk.mac", b"MTPaste all", b"DC\\My Documents\\list.pwi", b"Calculator"]),
    "no-nuls": b"0A7A7A7A7",
    "section-signs": b"\xa7" * 64,
    "zero-length": b"",
}


def store_script(stores):
    out = b""
    for slot, text in stores:
        out += bytes([slot, len(text)]) + text
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    script = store_script([(5, b"A7"), (27, b"Calculator"), (0, b""), (35, b"X" * 40), (2, b"MCmorning.mac")])
    for name, data in PROFILES.items():
        write(os.path.join(out, "slot_store"), name, len(data).to_bytes(2, "big") + data + script)
        write(os.path.join(out, "record_scan"), name, data)
    write(os.path.join(out, "slot_store"), "nearly-full",
          (1999).to_bytes(2, "big") + profile(b"0", [b"x" * 1900]) + script)
    shortcut_lists = {
        "two": b"Copy\xa7^c\r\nPaste\xa7^v\r\n",
        "no-final-line-end": b"Copy\xa7^c\r\nPaste\xa7^v",
        "no-separator-line": b"Copy\xa7^c\r\nnote\r\nPaste\xa7^v\r\n",
        "nul": b"Copy\xa7^c\r\nPa\0ste\xa7^v\r\n",
        "long-name": b"n" * 300 + b"\xa7^c\r\n",
    }
    for name, data in shortcut_lists.items():
        write(os.path.join(out, "shortcut_list"), name, data)
    for lang in range(3):
        for i, slot in enumerate([b"A7", b"MCWalk.mac", b"MTPaste all", b"DC\\My Documents\\list.pwi", b"Calculator",
                                  b"", b"S9", b"Z9", b"DCnoslash"]):
            write(os.path.join(out, "slot_codec"), "lang%d-%d" % (lang, i), bytes([lang]) + slot)
    key_events = {
        "sequence": b"Ctrl+Shift+N",
        "chords": b"Alt+F4 ctrl+c 0x5B",
        "macro": b"quillWend macro\r\ndown 0x41 0\r\nup 0x41 85\r\n# note\r\ndown 0x10 5\r\n",
        "entry": b"\x03NewNew\xa7Ctrl+N\r\nOld\xa7F5",
    }
    for name, data in key_events.items():
        write(os.path.join(out, "key_events"), name, data)
    exports = {
        "profiles": "[profiles.\"default\"]\ndisable_default_settings = false\ndisable_navigation_button = true\n"
                    "\"Button 1\".press = \"<Today Settings>\"\n\"Button 2\".double-click = { macro = \"Walk.mac\" }\n"
                    "\n[profiles.\"Notes\"]\nrecord = { class = \"NotesCls\", path = \"C:\\\\x.exe\", title = \"Notes\" }\n"
                    "\"Up\".hold = { program = \"Calculator\" }\n\"Centre\".press = { slot = \"A7xyz\" }\n",
        "settings": "[settings]\nhold_delay = 500\nlanguage = \"Español\"\nbuttons_learned = true\n"
                    "button_codes = [0xC1, 0xC2, 0xC3, 0x00, 0xC5]\n",
    }
    for name, data in exports.items():
        write(os.path.join(out, "profile_import"), name, data.encode("utf-8"))
    for i, name in enumerate([b"Demo", b"a.b", b"Walk.MAC", b"  padded  ", b"..\\up", b"q" * 99, b"x.y.z"]):
        write(os.path.join(out, "macro_names"), "name%d" % i, name)


if __name__ == "__main__":
    main()
