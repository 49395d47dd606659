/* Byte channels over Java streams, for native code that runs in a Java VM. Not part of
 * <glinto/glinto.h>, since it needs the JDK's <jni.h>.
 *
 * Created on a thread attached to the VM, with its JNI environment; then read or written
 * on any thread (one at a time), which is attached to the VM as needed. All bytes pass
 * through one Java byte array of NCHANNEL_BUFFER_SIZE bytes. A Java exception thrown by
 * the stream is cleared and reported to the channel as a failure (-1). Releasing the
 * channel calls the stream's close() only when auto-release is set. */
#ifndef GLINTO_SUPPORT_JNICHANNEL_H
#define GLINTO_SUPPORT_JNICHANNEL_H

#include <jni.h>
#include <glinto/export.h>
#include <glinto/support/channel.h>

GLINTO_BEGIN_DECLS

/* A readable channel over a java.io.InputStream (its read(byte[], int, int)), or null when
 * the object has no such method or memory runs out. */
GLINTO_API Nchannel *NchannelInitJavaInputStream(JNIEnv *env, jobject stream) GLINTO_NOEXCEPT;
/* A writable channel over a java.io.OutputStream (its write(byte[], int, int)), or null. */
GLINTO_API Nchannel *NchannelInitJavaOutputStream(JNIEnv *env, jobject stream) GLINTO_NOEXCEPT;

GLINTO_END_DECLS

#endif
