// What one install changed on the device, step by step, so that it can be taken back. Each step is made
// through this class and recorded as soon as it changed something: the folders it created, the scratch
// files it wrote (the new files' copies and the replaced files' kept copies), the files it put in place
// and the registry key it created. A failure takes the steps back in reverse order; a success keeps the
// new state and deletes the scratch files.
#pragma once

#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/registry.h"

class InstallJournal {
public:
    // Each returns 0, or the system error of a step that changed nothing.
    DWORD CreateFolder(const std::u16string& path);
    // Writes a file that must not exist yet, synced when it is renamed into place.
    DWORD WriteScratchFile(const std::u16string& path, const std::string& bytes);
    // Copies the installed file, its attributes too, to a name that must not exist yet.
    DWORD KeepCopy(const std::u16string& installed, const std::u16string& copy);
    // Renames the scratch file over the target in one durable step; kept names the copy of the target's
    // old content, or is empty when the target is new.
    DWORD PlaceFile(const std::u16string& scratch, const std::u16string& target, const std::u16string& kept);
    // Opens HKEY_LOCAL_MACHINE's key, creating it and the keys missing on its way.
    LONG CreateKey(const std::u16string& path, HKEY* key);

    // The install succeeded: the kept copies and scratch files go.
    void Commit();
    // Takes every step back, newest first; the names that could not be put back (none when the device
    // is as it was).
    std::vector<std::u16string> RollBack();

private:
    enum class Change { Folder, ScratchFile, PlacedFile, Key };
    struct Step {
        Change change;
        std::u16string path;
        std::u16string kept;  // a placed file's old content, or empty when the file was new
    };
    bool Undo(const Step& step);

    std::vector<Step> m_steps;
};
