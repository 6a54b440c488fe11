#pragma once
// Makes the plain request queue (RequestManager) the one the core posts its forms through
// (PlainRequestSender). The process entry calls it once, before the start-up.

void registerPlainRequestQueue();
