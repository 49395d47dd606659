/* The data model: typed, reference-counted model objects and their reply parsers. */
#ifndef GLINTO_MODEL_H
#define GLINTO_MODEL_H

#include <glinto/support.h>
#include <glinto/client/json.h>
#include <glinto/model/reply.h>
#include <glinto/model/person.h>
#include <glinto/model/records.h>
#include <glinto/model/annotations.h>
#include <glinto/model/photo.h>
#include <glinto/model/group.h>
#include <glinto/model/photoset.h>
#include <glinto/model/activity.h>

#endif
