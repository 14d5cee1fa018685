// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the saved progress could not do, told to the parents in their
// language through the shared message box.
class SavedProgressMessages {
public:
    SavedProgressMessages() = delete;

    // The saved progress could not be read. "Try again" reads it again;
    // "Start fresh" moves the unreadable file aside (it is kept) and starts
    // an empty store. Either ends in the database's loaded event.
    static void ShowUnreadable();
    // Once per run, when the saved progress may only be read: progress is played but not saved.
    static void ShowIfReadOnly();
    // Once per run of failed saves: the stars are kept and saved with the next change.
    static void ShowIfNotSaved();
    // Closes the unreadable message when the progress was read without it.
    static void CloseUnreadable();
};
