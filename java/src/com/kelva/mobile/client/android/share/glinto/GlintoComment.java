package com.kelva.mobile.client.android.share.glinto;

/**
 * A comment on a photo, with its author.
 *
 * <p>A closed wrapper reads as null and 0.
 */
public final class GlintoComment extends GlintoModel {
    GlintoComment(long handle) {
        super(handle);
    }

    /** When it was written, in seconds since the epoch, or 0 when the reply did not give it. */
    public long getDatecreate() {
        return native_getDatecreate(handle());
    }

    /** The address of its page, or null when the reply did not give it. */
    public String getPremlink() {
        return native_getPremlink(handle());
    }

    /** The author's path alias, or null when the reply did not give it. */
    public String getPathalias() {
        return native_getPathalias(handle());
    }

    /** The text. */
    public String getContent() {
        return native_getContent(handle());
    }

    /** The comment's id. */
    public String getId() {
        return native_getId(handle());
    }

    /**
     * The author, as a new wrapper with a reference of its own, which stays valid after this
     * one is closed; close it too; null when the reply did not name one.
     */
    public GlintoPerson getAuthor() {
        return native_getAuthor(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoComment.natives
    native long native_getDatecreate(long p0);
    native java.lang.String native_getPremlink(long p0);
    native java.lang.String native_getPathalias(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getId(long p0);
    native GlintoPerson native_getAuthor(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
