#pragma once

// The command-line companion: `dalcor-cli show|save|import|export|analyse|listing|report ...`.
namespace dalcor::cli {

// Exit statuses: 0 done, 1 the analysis showed a message and stopped, 2 a file that cannot be
// read or written, 64 a usage error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRunStopped = 1;
inline constexpr int kExitFile = 2;
inline constexpr int kExitUsage = 64;

// dalcor-cli itself: runs the sub-command named by argv[1], handing those that write PDF files
// to the PDF part (pdfpart.h).
int run(int argc, char** argv);

}  // namespace dalcor::cli
