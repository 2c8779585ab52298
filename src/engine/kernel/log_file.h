#pragma once
// Whether writing the log file failed (disk full, device error) since it was opened with
// Log::SetFile: the run then ends with an error status.
namespace engine {
bool LogFileFailed();
}  // namespace engine
