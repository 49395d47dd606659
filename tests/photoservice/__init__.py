"""Tests of the local photo service (tools/photoservice)."""
