// One install's journal: its plan (InstallPlan), written durably before the first change to the device,
// so that a failure, or the next installer run after a kill or a power cut, can put the device back from
// what is on it; marked committed, durably, once every step ran, so that the next run finishes it instead.
// The steps of the install are made through this class; the put back and the finish sync every folder
// whose names they changed before they return.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "InstallPlan.h"
#include "ce/kernel.h"

class InstallJournal {
public:
    // The device path of the journal; at most one install runs at a time (InstallLock).
    static constexpr char16_t kPath[] = u"\\Windows\\wceload.jnl";

    // The plan of the install about to start, written down whole before it returns: 0, or the system
    // error (nothing changed then).
    DWORD Begin(InstallPlan plan);
    // The journal of an install that did not end (killed, or cut off by a power loss); false when
    // there is none. A journal that cannot be read is deleted and reported through unreadable.
    bool Load(bool* unreadable);
    const InstallPlan& Plan() const { return m_plan; }

    // Each returns 0, or the system error of a step that changed nothing.
    DWORD CreateFolder(const std::u16string& path);
    // Writes a file that must not exist yet, synced when it is renamed into place.
    DWORD WriteScratchFile(const std::u16string& path, const std::string& bytes);
    // Copies the installed file, its attributes too, to a name that must not exist yet.
    DWORD KeepCopy(const std::u16string& installed, const std::u16string& copy);
    // Renames the scratch file over the target in one durable step.
    DWORD PlaceFile(const std::u16string& scratch, const std::u16string& target);

    // Every step ran: the journal says so durably, then the kept copies and scratch files go. 0, or the
    // system error of the journal's write (the install can still be put back then).
    DWORD Commit();
    // Deletes what a committed install left: its kept copies and scratch files.
    void Finish();
    // Takes every planned step back that is found on the device, newest first; the names that could not
    // be put back (none when the device is as it was).
    std::vector<std::u16string> PutBack();
    // The install has ended: its journal goes, durably.
    void End();

private:
    // Deletes the file when it is there; false when it is there and cannot be deleted.
    bool DeleteIfThere(const std::u16string& path);
    bool RemoveFolderIfThere(const std::u16string& path);
    bool RestoreMark(const InstallPlan::Mark& mark);
    void SyncChangedFolders();

    InstallPlan m_plan;
    std::set<std::string> m_changedFolders;  // host folders whose names changed since their last sync
};
