// The start of a program on an X display, measured as a person at a remote display meets it: from
// the moment it is started until its table's pixels are on the server, through the counting relay
// with each direction held back by a delay. refhost shows the projection of planet 17 with 9,999
// turns in its main frame, as a person's script would open it; where the benchmark finds them
// beside itself (bench/display/peers), a Qt5 QTableView and an FLTK 1.3 Fl_Table show a table of
// 9,999 rows in a window of the main frame's size the same way, each started in turn with the
// others, so that the machine's load falls on all alike.
//
// For each start: the time until the table is shown (its pixels as the program's first start on
// the same server left them, looked at again and again), the round trips the program waited for
// until then, the bytes it sent the server and its resident memory at that moment. refhost's
// resident memory is also told by what holds it (its mappings, largest first).
#pragma once

#include <string>
#include <vector>

namespace livebench {

struct StartOptions {
    std::string refhost;        // the refhost program
    std::string plugins;        // its plug-in folder
    std::string games;          // the example game data
    std::string peerFolder;     // the folder of the peer programs
    int runs = 9;
    std::vector<int> delays{0, 20};  // milliseconds each way
    std::vector<bool> sharedMemory{false, true};
    bool memory = true;         // tell what holds refhost's resident memory
    bool peers = true;          // start the peers too, where they are found
    std::string before;         // an earlier build's folder (bin/refhost, bin/libplatform.so, PLUGINS/), started beside
};

// Runs the starts and prints their figures; false when something could not start.
bool RunStarts(const StartOptions& options);

} // namespace livebench
