package com.kelva.mobile.client.android.share.glinto;

/** A place, as a geocode suggestion gives it. */
public final class GlintoLocation extends GlintoModel {
    GlintoLocation(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoLocation.natives
    native java.lang.String native_getZip(long p0);
    native java.lang.String native_getWoeid(long p0);
    native int native_getType(long p0);
    native java.lang.String native_getStateShortCode(long p0);
    native java.lang.String native_getState(long p0);
    native java.lang.String native_getName(long p0);
    native double native_getLongitude(long p0);
    native double native_getLatitude(long p0);
    native java.lang.String native_getCountry(long p0);
    native java.lang.String native_getCity(long p0);
    native java.lang.String native_getAddress(long p0);
    native boolean native_setZip(long p0, java.lang.String p1);
    native boolean native_setWoeid(long p0, java.lang.String p1);
    native boolean native_setType(long p0, int p1);
    native boolean native_setStateShortCode(long p0, java.lang.String p1);
    native boolean native_setState(long p0, java.lang.String p1);
    native boolean native_setName(long p0, java.lang.String p1);
    native boolean native_setLongitude(long p0, double p1);
    native boolean native_setLatitude(long p0, double p1);
    native boolean native_setCountry(long p0, java.lang.String p1);
    native boolean native_setCity(long p0, java.lang.String p1);
    native boolean native_setAddress(long p0, java.lang.String p1);
    native GlintoLocation native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
