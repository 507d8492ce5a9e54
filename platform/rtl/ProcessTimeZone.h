#pragma once

// Names the machine's time zone file in TZ when TZ is unset, before any thread starts. Unset, the C
// library looks at /etc/localtime again on every local-time conversion (a report of dates makes
// thousands); named, it reads the file once. A TZ the user set is kept.
void PinProcessTimeZone();
