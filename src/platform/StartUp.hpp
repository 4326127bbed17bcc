#pragma once
// What the process puts right before it does anything else.

namespace zorv {

// A standard descriptor that the launcher left closed (`2>&-`, a service without a console) is
// opened on the null device, so that no file the run opens later takes its number: console text
// would land in an output and the final prompt would read an input. A closed pipe on standard
// output becomes a failed write instead of a signal that kills the run: the console is a log,
// and the conversion goes on writing its files when nobody reads it. So does a write past a
// file-size limit: it fails like one on a full disk.
void prepareStandardStreams();

}  // namespace zorv
