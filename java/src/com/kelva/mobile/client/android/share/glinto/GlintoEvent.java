package com.kelva.mobile.client.android.share.glinto;

/**
 * One event of a notification: who did what (a comment, a fave, an invitation...).
 *
 * <p>A field that the reply did not give reads as null or 0; a closed wrapper reads the same way.
 */
public final class GlintoEvent extends GlintoModel {
    GlintoEvent(long handle) {
        super(handle);
    }

    /** The name of the group it concerns, or null. */
    public String getGroupName() {
        return native_getGroupName(handle());
    }

    /** The id of the group it concerns, or null. */
    public String getGroupId() {
        return native_getGroupId(handle());
    }

    /** The service it came through, or null. */
    public String getService() {
        return native_getService(handle());
    }

    /** When it happened, in seconds since the epoch, or 0. */
    public long getDateadded() {
        return native_getDateadded(handle());
    }

    /** The farm of the acting member's icon, or 0. */
    public int getIconfarm() {
        return native_getIconfarm(handle());
    }

    /** The id of the comment it is, or null. */
    public String getCommentid() {
        return native_getCommentid(handle());
    }

    /** Its text (a comment's), or null. */
    public String getContent() {
        return native_getContent(handle());
    }

    /** The acting member's real name, or null. */
    public String getRealname() {
        return native_getRealname(handle());
    }

    /** The server of the acting member's icon, or 0. */
    public int getIconserver() {
        return native_getIconserver(handle());
    }

    /** The user name of the member it concerns, or null. */
    public String getPersonname() {
        return native_getPersonname(handle());
    }

    /** The id of the member it concerns, or null. */
    public String getPerson() {
        return native_getPerson(handle());
    }

    /** The acting member's user name. */
    public String getUsername() {
        return native_getUsername(handle());
    }

    /** The acting member's id. */
    public String getUser() {
        return native_getUser(handle());
    }

    /** What happened ("comment", "fave", ...). */
    public String getType() {
        return native_getType(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoEvent.natives
    native java.lang.String native_getGroupName(long p0);
    native java.lang.String native_getGroupId(long p0);
    native java.lang.String native_getService(long p0);
    native long native_getDateadded(long p0);
    native int native_getIconfarm(long p0);
    native java.lang.String native_getCommentid(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getRealname(long p0);
    native int native_getIconserver(long p0);
    native java.lang.String native_getPersonname(long p0);
    native java.lang.String native_getPerson(long p0);
    native java.lang.String native_getUsername(long p0);
    native java.lang.String native_getUser(long p0);
    native java.lang.String native_getType(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
