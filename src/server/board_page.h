// The boards as a web page (all-time, today, this week), readable on a phone: names, distances, dates,
// and for each entry "Watch" and "Race", which open the browser build on that run.
#pragma once

namespace zintaro::server {

// The whole page: HTML with its style and script inline; it reads the boards from /v1.
const char* boardPage();

}  // namespace zintaro::server
