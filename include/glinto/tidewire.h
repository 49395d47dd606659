/* The HTTP engine: request parameters, requests, pools, the looper, signing. */
#ifndef GLINTO_TIDEWIRE_H
#define GLINTO_TIDEWIRE_H

#include <glinto/corva.h>
#include <glinto/tidewire/urlparams.h>
#include <glinto/tidewire/settings.h>
#include <glinto/tidewire/request.h>
#include <glinto/tidewire/telemetry.h>
#include <glinto/tidewire/pool.h>
#include <glinto/tidewire/looper.h>
#include <glinto/tidewire/oauth.h>

#endif
