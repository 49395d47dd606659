/* The client environment: endpoints, credentials, service calls, reply fields, logins,
 * photo downloads and the photo cache. */
#ifndef GLINTO_CLIENT_H
#define GLINTO_CLIENT_H

#include <glinto/http.h>
#include <glinto/client/env.h>
#include <glinto/client/call.h>
#include <glinto/client/json.h>
#include <glinto/client/login.h>
#include <glinto/client/photos.h>

#endif
