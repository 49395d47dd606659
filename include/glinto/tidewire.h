/* The HTTP engine: request parameters, requests, pools, the looper, signing. */
#ifndef GLINTO_TIDEWIRE_H
#define GLINTO_TIDEWIRE_H

#include <glinto/corva.h>
#include <glinto/tidewire/urlparams.h>
#include <glinto/tidewire/settings.h>

#endif
