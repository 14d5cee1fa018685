// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Platform {

// The one owner of the engine's process-wide state. Each singleton keeps its
// state where it lives; Reset() is the one place that knows them all and puts
// them back as a fresh process has them. Tests, benchmarks and the tour call it
// between runs of the game in one process; a new singleton adds its line here.
//
// Reset: the speech reader stopped and the silent speech and audio back-ends;
// no preferences store open, no failure injected, no commit listener; the
// default resource roots with no template cached, and no template resolver
// (Resources::InstallTemplateResolver puts the resources' one back); the
// localisation with nothing loaded or chosen and the system's own language
// source; the application's default data folder, screen size and address
// opener; no random source or observer; the system's calendar clock.
//
// Kept: the languages the game handed over and the localisation's listeners
// (set up once by the game and the labels); the registered types (registered
// once, at start); the handle table, whose generations must keep counting so
// that a handle to a gone object stays null; the object slot and layout
// change counters, which only count; the random generator's sequence; and the
// log's sink, which belongs to whoever set it (a log capture puts its own
// back). The current engine and screen are their objects' own: Reset throws
// std::logic_error while either exists.
class ProcessState {
public:
    ProcessState() = delete;

    static void Reset();
};

}  // namespace Platform
