// The DOS, BIOS, keyboard and timer services the viewer calls are provided on the host,
// one header per service. Services answer with these DOS codes; only input/output errors
// end the program, through IoError.
#pragma once

// DOS result codes the callers test.
constexpr int DosOk = 0;
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidDrive = 15;
constexpr int DosNoMoreEntries = 18;
