#pragma once

// Makes the C library read the local time zone once. Without TZ in the
// environment it looks at /etc/localtime again at every conversion between
// local time and moments (a file status each time), which every date bound
// to or read from the books goes through; naming the file in TZ reads it
// once. A TZ the user set is left as it is. Call it at start-up, before any
// date is converted.
void ReadLocalZoneOnce();
