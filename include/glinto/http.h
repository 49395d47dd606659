/* The HTTP engine: request parameters, requests, pools, the looper, signing. */
#ifndef GLINTO_HTTP_H
#define GLINTO_HTTP_H

#include <glinto/support.h>
#include <glinto/http/urlparams.h>
#include <glinto/http/settings.h>
#include <glinto/http/request.h>
#include <glinto/http/telemetry.h>
#include <glinto/http/pool.h>
#include <glinto/http/looper.h>
#include <glinto/http/oauth.h>

#endif
