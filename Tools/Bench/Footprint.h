// Start-up time and memory, each measured in child processes against a bare window:
//
//   - from process start to the first frame on screen: the shipped game executable, untouched,
//     against a process that opens the same SDL window and GL context and shows one cleared
//     frame (--bare-window). The first-swap probe, preloaded into both, marks the moment;
//     the median of several runs of each, alternating, after one of each to warm the caches.
//   - peak memory: the most either process held (VmHWM), the game's over a long play of whole
//     games and both stories (--soak), against the bare window's.
//   - growth: the resident memory of that long play after its warm-up and after its last game.
#pragma once

namespace bench {

/// The child that opens the bare window, shows one cleared frame and waits to be killed.
int bareWindowChild();

/// The child that plays `games` whole games after a warm-up, replaying both stories every tenth
/// game, and reports its memory as it goes; after its last report it waits for SIGTERM, then
/// ends the game and removes its data folder.
int soakChild(int games);

/// Runs the children and prints the figures; true when every one holds.
bool startUpAndMemory();

} // namespace bench
