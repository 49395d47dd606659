/* glinto: the native core of the photo-sharing client. Include this one header. */
#ifndef GLINTO_GLINTO_H
#define GLINTO_GLINTO_H

#include <glinto/support.h>
#include <glinto/http.h>
#include <glinto/client.h>
#include <glinto/model.h>
#include <glinto/imagecache.h>
#include <glinto/api.h>
#include <glinto/upload.h>

#endif
