/*
  Product search: the purchase projection counts order items in stock
  units, so ITEMSPEDIDO needs its conversion factor. The order model may
  add the column first; it is added here only when missing.
*/

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'ITEMSPEDIDO' AND RDB$FIELD_NAME = 'NUNID_TRANS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ITEMSPEDIDO ADD NUNID_TRANS DOUBLE PRECISION DEFAULT 1';
END^

SET TERM ; ^
