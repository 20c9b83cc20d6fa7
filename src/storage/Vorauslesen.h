#pragma once

namespace kivo::storage {

// The name of a file layer that maps a database opened read-only into
// memory and serves its page reads from there: a full check of a file with
// small pages then costs no system call per page. Only for files that no one
// writes meanwhile (unpacked backups being checked). Registered on first use.
const char* VorauslesenVfsName();

} // namespace kivo::storage
