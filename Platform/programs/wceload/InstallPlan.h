// What one install is about to change on the device, decided before the first change: the folders it
// creates, each file's scratch copy and the name of the kept copy of the file it replaces, and the
// installed mark with the state it had. Written to the install's journal as NUL-terminated fields (a
// device path holds no NUL): a word naming the entry, then the entry's fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct InstallPlan {
    struct File {
        std::u16string target;
        std::u16string scratch;  // the new content, written beside the target
        std::u16string kept;     // the copy of the replaced file, or empty when the target is new
    };
    struct Mark {
        std::u16string key;                // below HKEY_LOCAL_MACHINE
        std::u16string missingKey;         // the outermost key the install creates, or empty
        std::optional<uint32_t> oldValue;  // "Instl" as it was, when the key existed and had one
    };

    std::u16string package;
    std::vector<std::u16string> folders;  // outermost first
    std::vector<File> files;
    std::optional<Mark> mark;
    bool committed = false;  // every step ran: what is left is to delete the scratch and kept files

    // Where CopyFileW writes a kept copy before it takes the kept name.
    static std::u16string CopyScratchOf(const std::u16string& kept) { return kept + u".tmp"; }

    std::string Text() const;
    // False for anything that Text() did not write whole.
    static bool Parse(std::string_view text, InstallPlan* plan);
};
