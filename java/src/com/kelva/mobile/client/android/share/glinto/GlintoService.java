package com.kelva.mobile.client.android.share.glinto;

/**
 * An external service that photos can be shared to, with what sharing there asks for.
 *
 * <p>A closed wrapper reads as null, 0 and false.
 */
public final class GlintoService extends GlintoModel {
    GlintoService(long handle) {
        super(handle);
    }

    /** Whether sharing a private photo needs a guest pass. */
    public boolean privateGuestPassRequired() {
        return native_privateGuestPassRequired(handle());
    }

    /** Whether sharing a photo for friends needs a guest pass. */
    public boolean friendGuestPassRequired() {
        return native_friendGuestPassRequired(handle());
    }

    /** Whether sharing a photo for family needs a guest pass. */
    public boolean familyGuestPassRequired() {
        return native_familyGuestPassRequired(handle());
    }

    /** Whether sharing needs a guest pass at all. */
    public boolean guestPassRequired() {
        return native_guestPassRequired(handle());
    }

    /**
     * The kind of service ("social", "blog", "email", ...), or null when the reply did not give
     * it.
     */
    public String getType() {
        return native_getType(handle());
    }

    /** Whether the caller can share to it now (any non-zero value of the reply counts). */
    public boolean canShare() {
        return native_canShare(handle());
    }

    /** The caller's account there, or null when the reply did not give it. */
    public String getName() {
        return native_getName(handle());
    }

    /** The service's name, or null when the reply did not give it. */
    public String getTitle() {
        return native_getTitle(handle());
    }

    /** The number of the kind of service, or -1 when the reply did not give it. */
    public int getTypeId() {
        return native_getTypeId(handle());
    }

    /** The id of the caller's connection to it, or null when there is none. */
    public String getServiceId() {
        return native_getServiceId(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoService.natives
    native boolean native_privateGuestPassRequired(long p0);
    native boolean native_friendGuestPassRequired(long p0);
    native boolean native_familyGuestPassRequired(long p0);
    native boolean native_guestPassRequired(long p0);
    native java.lang.String native_getType(long p0);
    native boolean native_canShare(long p0);
    native java.lang.String native_getName(long p0);
    native java.lang.String native_getTitle(long p0);
    native int native_getTypeId(long p0);
    native java.lang.String native_getServiceId(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
