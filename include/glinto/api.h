/* The method catalogue: one request builder per service method.
 *
 * Every builder takes the environment, the method's own arguments, then the reply callback
 * and its user data (handed unchanged to the environment), and returns the queued request
 * (never released by the caller; usable to cancel it), or null when a required argument is
 * missing (nothing is sent) or the call could not be queued. The callback receives the
 * decoded reply; read it with the model's parsers. */
#ifndef GLINTO_API_H
#define GLINTO_API_H

#include <glinto/api/search.h>
#include <glinto/api/photos.h>
#include <glinto/api/people.h>
#include <glinto/api/collections.h>
#include <glinto/api/sharing.h>
#include <glinto/api/activity.h>

#endif
